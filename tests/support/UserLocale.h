#pragma once
// A user's locale for one test: the C library's (as Qt's application object takes it from the
// environment) and Qt's default, both given back when the test ends. A locale that is not
// installed would leave the C library in the C locale and prove nothing, so the guard says
// whether it took effect and the test must stop when it did not.
#include <QLocale>
#include <QString>
#include <clocale>
#include <string>

namespace orva::test {

class UserLocale {
public:
    explicit UserLocale(const char *name)
        : cPrevious_(std::setlocale(LC_ALL, nullptr)), qtPrevious_(QLocale())
    {
        const char *set = std::setlocale(LC_ALL, name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name).section(u'.', 0, 0)));
        if (!set)
            why_ = QStringLiteral("locale %1 is not installed (scripts/setup.sh generates it)").arg(QLatin1String(name));
        else if (std::string(std::localeconv()->decimal_point) != expectedPoint(name))
            why_ = QStringLiteral("locale %1 took effect without its decimal point").arg(QLatin1String(name));
    }
    ~UserLocale()
    {
        std::setlocale(LC_ALL, cPrevious_.c_str());
        QLocale::setDefault(qtPrevious_);
    }
    UserLocale(const UserLocale &) = delete;
    UserLocale &operator=(const UserLocale &) = delete;

    // Empty when the locale is in force with the decimal point it is known for.
    QString failure() const { return why_; }

    // The locales of the program's users and the decimal point their C library uses.
    static std::string expectedPoint(const char *name)
    {
        const std::string n(name);
        return n.rfind("cs_CZ", 0) == 0 || n.rfind("de_DE", 0) == 0 ? "," : ".";
    }

private:
    std::string cPrevious_;
    QLocale qtPrevious_;
    QString why_;
};

} // namespace orva::test
