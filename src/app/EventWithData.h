#pragma once

#include "app/Delegate.h"

namespace VorlApp {

// An in-process event carrying one or two values to its subscribers.
//   EventWithData<int> changed;
//   changed.Add(EventWithData<int>::Action::Of<&Badge::OnCount>(this));
//   changed.Raise(3);
template <typename... T>
class EventWithData : public DelegateList<const T&...> {
    static_assert(sizeof...(T) == 1 || sizeof...(T) == 2,
                  "events carry one or two values; use Event for none");
};

}  // namespace VorlApp
