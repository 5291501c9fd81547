#pragma once
// The "Ok" / "Zavřít" row shared by the input dialogs of the method windows.
#include <QDialog>
#include <QHBoxLayout>

namespace orva {

// Ok accepts (and is the default button), Zavřít rejects; right-aligned.
QHBoxLayout *okCloseButtons(QDialog *dialog);

} // namespace orva
