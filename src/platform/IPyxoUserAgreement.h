#pragma once

#include <functional>

namespace Pyxoworks {

// The publisher's own user-agreement dialog: Check shows it (where the platform has one) and
// calls back once, on the main thread, with whether the player accepted. The game's own
// first-start consent does not go through it.
class IPyxoUserAgreement {
public:
    using Callback = std::function<void(bool accepted)>;

    virtual ~IPyxoUserAgreement() = default;
    virtual void Check(Callback onConsented) = 0;
};

}  // namespace Pyxoworks
