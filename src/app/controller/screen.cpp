/*
 * Builds album destinations and hashes screens for use as keys.
 */
#include "app/controller/screen.h"

namespace kelo {

Screen Screen::album(AlbumKey key) {
    Screen screen(Kind::album);
    screen.albumKey_ = std::move(key);
    return screen;
}

size_t qHash(const Screen& screen, size_t seed) noexcept {
    const auto& key = screen.albumKey();
    const std::hash<std::string> hash;
    // Covers the same fields as equality, so equal screens hash alike; a missing key counts as 0.
    return qHashMulti(seed, static_cast<int>(screen.kind()), screen.text(),
                      key ? hash(key->artist()) : 0, key ? hash(key->title()) : 0);
}

} // namespace kelo
