#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// Requests that scene components send to the Application through their
// AppConnector. They are plain value records; the Application reacts to them
// by type in HandleEvent.
//
// The controllers that send the first four are built elsewhere; each of them
// makes the record its own nested type, e.g.
//   class GDPRController : public MonoController {
//   public:
//       using EventPlay = GDPRControllerRequests::EventPlay;
//   };
namespace VorlApp {

// The player accepted the privacy policy: start the battle.
namespace GDPRControllerRequests {
struct EventPlay {};
}  // namespace GDPRControllerRequests

// The player asked to go on with the saved battle.
namespace UIControllerRequests {
struct EventResumeBattle {};
}  // namespace UIControllerRequests

// The battle has wound down for a progress reset.
namespace BattleControllerRequests {
struct ExitBattle {};
}  // namespace BattleControllerRequests

// The cheats panel throws all progress away.
namespace CheatsControllerRequests {
struct ResetProgress {};
}  // namespace CheatsControllerRequests

// One value of an analytics payload; monostate is a missing value.
using TrackingValue = std::variant<std::monostate, int32_t, float, double, bool, std::string>;
// An analytics payload: keys with their values, kept in insertion order.
using TrackingData = std::vector<std::pair<std::string, TrackingValue>>;

}  // namespace VorlApp
