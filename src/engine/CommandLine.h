#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Walks a program's arguments: each option, and the value that follows it.
// A value never starts with "--", so "--data-dir --seed 3" is a missing
// folder rather than a folder named "--seed".
class ArgumentCursor {
public:
    explicit ArgumentCursor(const std::vector<std::string>& args) : _args(args) {}

    // Moves to the next argument; false when none is left.
    bool Next() { return ++_index < _args.size(); }
    const std::string& Current() const { return _args[_index]; }
    // Whether a value (not another option) follows the current argument.
    bool HasValue() const;
    // Takes the value after the current option into `out`; false (and `out`
    // emptied) when there is none.
    bool TakeValue(std::string& out);

private:
    const std::vector<std::string>& _args;
    size_t _index = static_cast<size_t>(-1);
};

// The whole text as a whole number in the type's range (no sign for unsigned
// types, no spaces, no trailing characters).
bool ParseWholeNumber(const std::string& text, uint64_t& out);
bool ParseWholeNumber(const std::string& text, int& out);
// The whole text as a plain decimal number: an optional '-', digits, and an optional '.' with
// more digits ("2.5", "-3", ".5"). No spaces, no '+', no exponent, no hexadecimal ("0x10" is a
// typing error, not 16), no "inf" or "nan".
bool ParseFiniteNumber(const std::string& text, double& out);

}  // namespace engine
