#pragma once

#include <cstdint>

namespace kelo {

// What tells one state of a file from another: any write changes the size, the modification
// time or the change time (even a write that puts the old modification time back), a change of
// permissions the change time, a replacement the inode. A plain value.
struct FileStamp {
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::int64_t ctimeNs = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

} // namespace kelo
