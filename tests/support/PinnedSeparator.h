#pragma once
// The decimal separator numbers are shown with, pinned for one test or fixture and given back
// when it ends: no test depends on the machine's locale or on the test that ran before it.
#include "Numbers.h"

namespace orva::test {

class PinnedSeparator {
public:
    explicit PinnedSeparator(QChar separator = u',') : previous_(setDecimalSeparator(separator)) {}
    ~PinnedSeparator() { setDecimalSeparator(previous_); }
    PinnedSeparator(const PinnedSeparator &) = delete;
    PinnedSeparator &operator=(const PinnedSeparator &) = delete;

private:
    QChar previous_;
};

} // namespace orva::test
