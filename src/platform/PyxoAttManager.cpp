/*
 * Forwards each query to one implementation shared by the whole process, held in a function-local
 * static and filled in when a query finds it empty. SetImplementation therefore works before or
 * after the first query.
 */
#include "platform/PyxoAttManager.h"

#include "platform/PyxoAttManagerDesktop.h"

namespace Pyxoworks {

namespace {

std::unique_ptr<IPyxoAttManagerImplementation>& Current() {
    static std::unique_ptr<IPyxoAttManagerImplementation> implementation;
    return implementation;
}

}  // namespace

IPyxoAttManagerImplementation& PyxoAttManager::Implementation() {
    std::unique_ptr<IPyxoAttManagerImplementation>& current = Current();
    if (current == nullptr) {
        current = std::make_unique<PyxoAttManagerDesktop>();
    }
    return *current;
}

void PyxoAttManager::SetImplementation(
    std::unique_ptr<IPyxoAttManagerImplementation> implementation) {
    // The previous implementation is destroyed here, so a reference from Implementation must not
    // be kept across this call.
    Current() = std::move(implementation);
}

void PyxoAttManager::GetTrackingAuthorizationStatus(PyxoAttCallback callback) {
    Implementation().GetTrackingAuthorizationStatus(std::move(callback));
}

void PyxoAttManager::ShowTrackingRestrictedAlert(PyxoAttCallback callback) {
    Implementation().ShowTrackingRestrictedAlert(std::move(callback));
}

void PyxoAttManager::RequestTrackingAuthorization(PyxoAttCallback callback) {
    Implementation().RequestTrackingAuthorization(std::move(callback));
}

}  // namespace Pyxoworks
