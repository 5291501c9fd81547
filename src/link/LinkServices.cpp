/*
 * Gives the context a Qt serial port and fills its link slots with lambdas that call back through
 * a captured pointer to ctx, so ctx must outlive its services.
 */
#include "LinkServices.h"
#include "Link.h"
#include "PortDialog.h"
#include "QtSerialPort.h"
#include <QApplication>

namespace orva {

void installLinkServices(AppContext &ctx)
{
    ctx.port = std::make_unique<QtSerialPort>(ctx.settings);
    AppContext *c = &ctx;
    ctx.services.linkCheck = [c] { return LinkCheck(*c); };
    ctx.services.detectDetector = [c] { return DetectDetector(*c); };
    ctx.services.showPortDialog = [c] {
        PortDialog dialog(*c, QApplication::activeWindow());
        dialog.exec();
    };
}

} // namespace orva
