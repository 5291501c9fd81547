// Method 4: ALFA EK. Only its hidden menu item and its result folder remain; it has no window.
#include "MethodRegistry.h"
#include "AppState.h"

namespace orva {

MethodRecord alphaEkRecord()
{
    return {
        .catalogue = {
            .id = MethodAlphaEk,
            .caption = "Metoda ALFA - EK",
            .shortcut = "F5",
            .folder = "EK",
            .folderCheck = 2,
        },
    };
}

} // namespace orva
