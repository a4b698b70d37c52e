#pragma once

#include <memory>

#include "platform/IPyxoUserAgreement.h"

namespace Pyxoworks {

// The user agreement on the desktop. A desktop has no system agreement dialog, and the game
// asks for the player's consent in its own first-start scene before any part of the bridge is
// made, so the agreement stands as given: Check answers true, the way the publisher's SDK
// answers on a platform without its dialog. The answer still comes through the main-thread
// dispatcher in the next frame, as it would from the dialog, so a caller never sees its
// callback run inside its own call.
class PyxoUserAgreementDesktop final : public IPyxoUserAgreement {
public:
    PyxoUserAgreementDesktop(int version, bool hasFlippedButtons)
        : _version(version), _hasFlippedButtons(hasFlippedButtons) {}

    // A missing callback is an error, a second call a warning; neither asks again.
    void Check(Callback onConsented) override;

    int Version() const { return _version; }
    bool HasFlippedButtons() const { return _hasFlippedButtons; }
    // The answer came back (the kept callback was called).
    bool IsAnswered() const { return _listener != nullptr && _listener->answered; }

private:
    // The kept callback; the posted answer holds it weakly, so an agreement dropped before the
    // answer arrives is simply not answered.
    struct Listener {
        Callback onConsented;
        bool answered = false;
    };
    static void UserAgreementFeedback(Listener& listener, bool accepted);

    std::shared_ptr<Listener> _listener;
    int _version = 0;
    bool _hasFlippedButtons = false;
};

}  // namespace Pyxoworks
