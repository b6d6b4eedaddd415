#include "app/controller/controller_fixture.h"
#include "app/views/device/device_model.h"
#include "app/views/models/settings_rows.h"

namespace kelo::testing {
namespace {

class SettingsRowsTest : public ControllerFixture {
protected:
    kelo::Device device{controller, false};
};

TEST_F(SettingsRowsTest, ReadTheirValuesInUpperCase) {
    SettingsRows rows;
    rows.setDevice(&device);
    EXPECT_EQ(rows.labels(), (QStringList{"shuffle", "repeat", "accent colour", "device colour",
                                          "click sounds", "haptics", "lock"}));
    settings.setClickSound(true);
    settings.setHaptics(false);
    EXPECT_EQ(rows.values(), (QStringList{"OFF", "OFF", "ORANGE", "PLATINUM", "ON", "OFF", ""}));
    rows.activate(2);
    rows.activate(3);
    EXPECT_EQ(rows.values()[2], "MAGENTA");
    EXPECT_EQ(rows.values()[3], "BLACK");
    // Rows out of range do nothing.
    rows.activate(-1);
    rows.activate(7);
    EXPECT_EQ(rows.values()[2], "MAGENTA");
    controller.setLocked(false);
    controller.push(Screen::settings());
    rows.activate(6);
    EXPECT_TRUE(controller.locked());
    EXPECT_EQ(controller.stack(), QList<Screen>{Screen::home()});
}

} // namespace
} // namespace kelo::testing
