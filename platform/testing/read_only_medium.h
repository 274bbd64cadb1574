#pragma once
// A host directory that behaves as a read-only medium for one scope (see
// plat::SetReadOnlyMedia): its files open for reading only and nothing in it
// can be made, replaced or removed, whoever runs the test -- root included.

#include "platform/kernel/file.h"

#include <filesystem>
#include <utility>

namespace plat::testing {

class ReadOnlyMedium {
public:
    explicit ReadOnlyMedium(std::filesystem::path root) { SetReadOnlyMedia({std::move(root)}); }
    ~ReadOnlyMedium() { SetReadOnlyMedia({}); }
    ReadOnlyMedium(const ReadOnlyMedium&) = delete;
    ReadOnlyMedium& operator=(const ReadOnlyMedium&) = delete;
};

} // namespace plat::testing
