#pragma once

// Keys made once per test program (DSA parameter generation takes a moment)
// and small file builders shared by the tests of the ENC import.

#include <string>

#include "S63Loader/dsa_keys.h"
#include "tools/s63gen/s63_test_set.h"

namespace s63test {

// The scheme administrator, a second administrator and a data server.
const s63gen::DsaKeyPair& Administrator();
const s63gen::DsaKeyPair& OtherAdministrator();
const s63gen::DsaKeyPair& DataServer();

// A store record of a key with the flags a usable certificate has.
s63loader::S63_PublicKey UsableKey(const s63gen::DsaKeyPair& pair, const std::string& name);

// The demo S-57 exchange set's ENC_ROOT.
std::string DemoEncRoot();

}  // namespace s63test
