// One planchet: the conditions wait, the 15000-s parts and the spectrum file.
#include "MeasurePlanchet.h"
#include "RunSupport.h"
#include <gtest/gtest.h>

using namespace orva;
using namespace orva::test;
