// Every test of this folder runs in a fresh temporary prefix: directory
// listings name its drives and dialogs look their fonts up in its WIN.INI.
#include "tests/platform/prefix_environment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new platformtest::PrefixEnvironment);

} // namespace
