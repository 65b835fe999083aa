// Test entry point shared by every suite: one QApplication on the offscreen platform, so
// widget, timer and queued-message tests run without a display.
//
// A run the build makes under conditions of its own (lumo_add_test_variant in
// tests/CMakeLists.txt) names them in LUMO_TEST_CONDITIONS, and fails before its first test
// where one does not hold: an X11 run that fell back to offscreen, or a font set fontconfig
// replaced by every font of the machine (as it does when FONTCONFIG_FILE names no readable
// file), would otherwise pass as if it had seen what it names.

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

namespace {

/// Why the condition named `condition` does not hold in this run; empty where it holds.
QString Unmet(const QString &condition)
{
    if (condition == QLatin1String("x11")) {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            return {};
        return QStringLiteral("the platform is %1, not xcb").arg(QGuiApplication::platformName());
    }
    if (condition == QLatin1String("without-desktop-fonts")) {
        // The desktop's fonts are the Noto families that scripts/deps.sh installs.
        QStringList desktop;
        for (const QString &family : QFontDatabase::families()) {
            if (family.startsWith(QLatin1String("Noto"), Qt::CaseInsensitive))
                desktop.append(family);
        }
        if (desktop.isEmpty())
            return {};
        return QStringLiteral("%1 Noto families can be drawn with, %2 among them "
                              "(FONTCONFIG_FILE=%3)")
            .arg(desktop.size())
            .arg(desktop.first(), qEnvironmentVariable("FONTCONFIG_FILE"));
    }
    return QStringLiteral("no such condition");
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    bool conditionsHold = true;
    for (const QString &condition :
         qEnvironmentVariable("LUMO_TEST_CONDITIONS").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString unmet = Unmet(condition);
        if (!unmet.isEmpty()) {
            std::cerr << "condition " << condition.toStdString()
                      << " does not hold: " << unmet.toStdString() << '\n';
            conditionsHold = false;
        }
    }
    if (!conditionsHold) {
        std::cerr << "no test ran: the run is not what LUMO_TEST_CONDITIONS names\n";
        return EXIT_FAILURE;
    }
    return RUN_ALL_TESTS();
}
