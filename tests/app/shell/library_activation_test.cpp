#include "app/library/library_store.h"
#include "app/shell/library_activation.h"
#include "support/manual_clock.h"

#include <QDir>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

using namespace std::chrono_literals;

namespace kelo::testing {
namespace {

QGuiApplication& application() {
    return *qGuiApp;
}

std::unique_ptr<QWindow> window;

// The first activation is real: a window of the offscreen platform gaining the focus. The
// offscreen platform never makes an application inactive again, so the later returns from another
// application are announced as the platform announces them.
void activate() {
    if (!window) {
        window = std::make_unique<QWindow>();
        window->resize(10, 10);
        window->show();
        window->requestActivate();
        QSignalSpy changed(&application(), &QGuiApplication::applicationStateChanged);
        while (QGuiApplication::applicationState() != Qt::ApplicationActive)
            ASSERT_TRUE(changed.wait(5000)) << "the offscreen window never became active";
        return;
    }
    emit application().applicationStateChanged(Qt::ApplicationInactive);
    emit application().applicationStateChanged(Qt::ApplicationActive);
}

// A store on an empty music folder, its readings announced to `loading`.
class LibraryActivation : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir(dir.path()).mkpath("library")); }

    bool waitUntilRead() {
        while (library.isLoading())
            if (!loading.wait(10000)) return false;
        return true;
    }

    QTemporaryDir dir;
    ManualClock clock;
    LibraryStore library{dir.filePath("library"), QString(), dir.filePath("playlists"), clock};
    QSignalSpy loading{&library, &LibraryStore::loadingChanged};
};

TEST_F(LibraryActivation, EveryActivationAsksForAnUnforcedReading) {
    QObject context;
    loadLibraryOnActivation(application(), library, &context);
    library.load(true);
    ASSERT_TRUE(waitUntilRead());
    ASSERT_TRUE(library.status().isReady());

    // Within a minute of the last reading the store throttles the request.
    loading.clear();
    activate();
    EXPECT_EQ(loading.count(), 0);

    // A minute later, returning to the application reads the library again, each time.
    // (A reading of an empty folder may end before load() returns: the readings are counted by
    // their start and end announcements.)
    for (int round = 0; round < 2; ++round) {
        clock.advance(61s);
        emit application().applicationStateChanged(Qt::ApplicationInactive);
        EXPECT_EQ(loading.count(), 0) << "becoming inactive reads nothing, round " << round;
        activate();
        ASSERT_TRUE(waitUntilRead()) << round;
        EXPECT_EQ(loading.count(), 2) << "one reading started and ended, round " << round;
        loading.clear();
    }
}

TEST_F(LibraryActivation, NothingOnceTheContextIsGone) {
    {
        QObject context;
        loadLibraryOnActivation(application(), library, &context);
    }
    activate();
    QCoreApplication::processEvents();
    EXPECT_EQ(loading.count(), 0);
}

} // namespace
} // namespace kelo::testing

// The application lives on the stack of main, so that it goes after the tests' window and before
// the statics of Qt.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    kelo::testing::window.reset();
    return status;
}
