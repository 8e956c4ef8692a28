// A review page: every picture of the pack small, with its name under it.
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

namespace artgen {

struct SheetItem {
  std::string name;
  const Picture* thumb;
};

bool writeContactSheet(const std::vector<SheetItem>& items, const std::string& path);

}  // namespace artgen
