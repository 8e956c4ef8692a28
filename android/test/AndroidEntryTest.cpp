// The native entry, called as the Android host calls it.
#include <gtest/gtest.h>

#include "AndroidEntry.h"
#include "AndroidLogRecord.h"
#include "app/GameApplication.h"

TEST(AndroidEntry, LogsItsNameAndCreatesTheOneApplication) {
  ASSERT_EQ(vel::Application::getInstance(), nullptr);

  vel_android_app_init(nullptr);

  ASSERT_EQ(androidLogLines().size(), 1u);
  EXPECT_EQ(androidLogLines()[0].priority, 3);
  EXPECT_EQ(androidLogLines()[0].tag, "main");
  EXPECT_EQ(androidLogLines()[0].text, "vel_android_app_init");
  auto* app = vel::Application::getInstance();
  ASSERT_NE(app, nullptr);
  EXPECT_NE(dynamic_cast<GameApplication*>(app), nullptr);

  // A second call logs again but keeps the application it has.
  vel_android_app_init(nullptr);
  EXPECT_EQ(androidLogLines().size(), 2u);
  EXPECT_EQ(vel::Application::getInstance(), app);
}
