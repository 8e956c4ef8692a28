// What a shared photo carries besides the picture. The store link is the game's one configured
// value: change it here, nowhere else.
#pragma once

namespace photo {

// The title of every share.
inline constexpr const char* kShareTitle = "Velmora";
// The game's page in the app store, sent with every shared photo.
inline constexpr const char* kStoreLink = "https://play.google.com/store/apps/details?id=com.velmora.bridal";

}  // namespace photo
