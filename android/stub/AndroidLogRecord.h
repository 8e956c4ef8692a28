// What the stand-in Android log was given, for tests.
#pragma once

#include <string>
#include <vector>

struct AndroidLogLine {
  int priority = 0;
  std::string tag;
  std::string text;
};

std::vector<AndroidLogLine>& androidLogLines();
