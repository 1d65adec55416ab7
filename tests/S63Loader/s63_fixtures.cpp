#include "s63_fixtures.h"

namespace s63test {

const s63gen::DsaKeyPair& Administrator() {
    static const s63gen::DsaKeyPair pair = s63gen::DsaKeyPair::Generate();
    return pair;
}

const s63gen::DsaKeyPair& OtherAdministrator() {
    static const s63gen::DsaKeyPair pair = s63gen::DsaKeyPair::Generate();
    return pair;
}

const s63gen::DsaKeyPair& DataServer() {
    static const s63gen::DsaKeyPair pair = s63gen::DsaKeyPair::Generate();
    return pair;
}

s63loader::S63_PublicKey UsableKey(const s63gen::DsaKeyPair& pair, const std::string& name) {
    s63loader::S63_PublicKey key = pair.PublicKey();
    key.name = name;
    key.keyTextMatches = true;
    key.trusted = true;
    return key;
}

std::string DemoEncRoot() { return PELVO_DEMO_ENC_ROOT; }

}  // namespace s63test
