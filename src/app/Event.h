#pragma once

#include "app/Delegate.h"

namespace VorlApp {

// An in-process event without data: raising it calls every subscriber
// synchronously, in subscription order, on the caller's thread.
//   event.Add(Event::Action::Of<&Controller::OnDataChanged>(this));
//   event.Raise();
class Event : public DelegateList<> {};

}  // namespace VorlApp
