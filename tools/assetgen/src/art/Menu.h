#pragma once
#include "core/Output.h"

namespace assetgen {

/// Writes the menu atlases "menu/menu0.png", "menu/menu1.jpg", "menu/menu2.png"
/// (title, about, gift, plane selection and props pages) and "menu/num_money.png".
void buildMenu(Output& out);

} // namespace assetgen
