#pragma once
#include "TestApplication.h"
#include "ConfigFile.h"
#include "Fakes.h"
#include <QApplication>
#include <functional>

namespace orva::test {

// A configuration the start-up accepts without questions; 'edit' changes what a case needs.
// It goes to AUTOMAT.CFG in the test's program folder and stays in memory as well.
inline void storeConfig(TestContext &t, const std::function<void(AutomatConfig &)> &edit = {})
{
    AutomatConfig c;
    c.changerCapacity = 16;
    c.planchetCount = 16;
    c.adcChannels = 1024;
    c.portSettings = QStringLiteral("9600,O,8,1");
    c.servicePassword = QStringLiteral("     ");
    c.detector = DetectorScintillation;
    c.currentMethod = MethodAlpha4;
    c.upsMinutes = 5;
    if (edit)
        edit(c);
    t.ctx.state.cfg = c;
    writeConfig(t.ctx);
}

// A port that opens and stays silent; the tests answer through the link services.
class SilentPort : public SerialPort {
public:
    int number = 0, bufferSize = 0, opens = 0;
    QString text;
    bool opened = false;
    void setPortNumber(int n) override { number = n; }
    int portNumber() const override { return number; }
    void setSettings(const QString &s) override { text = s; }
    QString settings() const override { return text; }
    void setInputBufferSize(int b) override { bufferSize = b; }
    bool open() override { ++opens; return opened = true; }
    void close() override { opened = false; }
    bool isOpen() const override { return opened; }
    QString errorText() const override { return {}; }
    PortError error() const override { return PortError::None; }
    int bytesWaiting() override { return 0; }
    QByteArray readAll() override { return {}; }
    bool write(const QByteArray &) override { return true; }
};


} // namespace orva::test
