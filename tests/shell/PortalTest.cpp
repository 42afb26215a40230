// システムに従う against a stand-in settings portal (StandInPortal.cpp) on a session bus of the
// test's own (on_own_bus.sh): the answer at start, SettingChanged, a portal that comes late or goes,
// one that knows only Read, one without the setting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "editor/PaletteColors.h"
#include "shell/ColorScheme.h"
#include "shell/SchemePalettes.h"

namespace {

const QString portalName = QStringLiteral("org.freedesktop.portal.Desktop");

// Lets events run until `done` holds or `ms` have passed; whether it holds.
template <typename Done>
bool eventually(Done done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(5);
    }
    return true;
}

bool portalOnBus() { return QDBusConnection::sessionBus().interface()->isServiceRegistered(portalName).value(); }

class PortalTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("PENNARO_OWN_BUS")) GTEST_SKIP() << "runs only on a bus of its own (on_own_bus.sh)";
        platform_ = QGuiApplication::palette();
        ASSERT_FALSE(isDarkPalette(platform_));
    }
    void TearDown() override {
        stopPortal();
        QApplication::setPalette(platform_);
    }

    void startPortal(const QStringList& args) {
        portal_ = std::make_unique<QProcess>();
        portal_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        portal_->start(QStringLiteral(STAND_IN_PORTAL), args);
        ASSERT_TRUE(portal_->waitForStarted());
        ASSERT_TRUE(eventually(portalOnBus, 10000));
    }
    void stopPortal() {
        if (!portal_) return;
        portal_->terminate();
        portal_->waitForFinished();
        portal_.reset();
        ASSERT_TRUE(eventually([] { return !portalOnBus(); }, 10000));
    }
    // Has the stand-in change its setting and emit SettingChanged.
    static void portalSays(uint value) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            portalName, QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SetColorScheme"));
        call << value;
        QDBusConnection::sessionBus().call(call);
    }
    static bool showing(const QPalette& p) {
        return QGuiApplication::palette().color(QPalette::Base) == p.color(QPalette::Base);
    }

    QPalette platform_;
    std::unique_ptr<QProcess> portal_;
};

TEST_F(PortalTest, FollowsTheAnswerAndItsChanges) {
    startPortal({"1"});
    ColorScheme scheme;
    QSignalSpy changes(&scheme, &ColorScheme::schemeChanged);
    EXPECT_TRUE(scheme.isDark());
    EXPECT_TRUE(showing(darkPalette()));

    portalSays(2);
    ASSERT_TRUE(eventually([&] { return changes.count() == 1; }));
    EXPECT_FALSE(changes[0][0].toBool());
    EXPECT_FALSE(scheme.isDark());
    // Light is what the platform's palette is already: that one stays.
    EXPECT_TRUE(showing(platform_));

    portalSays(1);
    EXPECT_TRUE(eventually([&] { return scheme.isDark(); }));
    // No preference: the platform's palette decides, light here.
    portalSays(0);
    EXPECT_TRUE(eventually([&] { return !scheme.isDark(); }));
    EXPECT_TRUE(showing(platform_));

    // ライト and ダーク do not follow the desktop.
    portalSays(1);
    EXPECT_TRUE(eventually([&] { return scheme.isDark(); }));
    scheme.setChoice(SchemeChoice::Light);
    EXPECT_FALSE(scheme.isDark());
    EXPECT_TRUE(showing(lightPalette()));
    portalSays(0);
    portalSays(1);
    EXPECT_FALSE(eventually([&] { return scheme.isDark(); }, 200));
    scheme.setChoice(SchemeChoice::System);
    EXPECT_TRUE(scheme.isDark());
}

TEST_F(PortalTest, APortalThatComesLateOrGoes) {
    ColorScheme scheme;
    EXPECT_FALSE(scheme.isDark());
    startPortal({"1"});
    EXPECT_TRUE(eventually([&] { return scheme.isDark(); }));
    // Gone: back to the platform's palette.
    stopPortal();
    EXPECT_TRUE(eventually([&] { return !scheme.isDark(); }));
    EXPECT_TRUE(showing(platform_));
}

TEST_F(PortalTest, OlderAndIncompletePortals) {
    struct Case {
        QStringList args;
        bool dark;
    } cases[] = {
        {{"1", "--old"}, true},  // only Read, the value in a variant in a variant
        {{"none"}, false},       // no such setting: the platform's palette decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        startPortal(c.args);
        ColorScheme scheme;
        EXPECT_EQ(scheme.isDark(), c.dark);
        portalSays(1);
        EXPECT_TRUE(eventually([&] { return scheme.isDark(); }));
        stopPortal();
    }
}

}  // namespace
