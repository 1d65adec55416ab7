#pragma once
// The S-63 benchmarks' medium: a signed exchange set of 300 copies of the
// demo harbour cell, built once per run with the keys that signed it.
#include <string>

#include "S63Loader/s63_manager.h"
#include "support/temp_dir.h"
#include "tools/s63gen/s63_test_set.h"

namespace benchsupport {

struct SignedS63Set {
    static constexpr int kCells = 300;

    testsupport::TempDir dir;
    s63gen::DsaKeyPair administrator = s63gen::DsaKeyPair::Generate();
    s63gen::DsaKeyPair server = s63gen::DsaKeyPair::Generate();
    std::string set;  // the exchange set's folder

    SignedS63Set();
    // The administrator's key as an installed, trusted IHO certificate.
    s63loader::S63_PublicKey TrustedAdministrator() const;
};

// The set of the run, built on first use.
SignedS63Set& SharedSignedS63Set();

}  // namespace benchsupport
