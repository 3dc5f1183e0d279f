/*
 * Formats floats and doubles as their shortest decimal that reads back to the same value. It also
 * gives the double a spreadsheet cell should hold for a float, so that the cell shows the float's
 * short decimal and not its long binary expansion.
 */
#include "methodology/methodologynumbers.h"

#include <charconv>

namespace normativ::methodologynumbers {

// std::to_chars with no format or precision writes the shortest text that round-trips, and 64
// characters hold any float or double.
std::string shortestText(float value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string shortestText(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// For example, 0.1f is exactly 0.100000001490116… Its shortest text is "0.1", which reads as the
// double 0.1. Because 0.1 converts back to 0.1f, 0.1 is returned and the cell shows 0.1.
double cellNumberOf(float value) {
    const std::string text = shortestText(value);
    double number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Decimal to double to float may round twice and land on a neighbour.
    if (ec != std::errc() || static_cast<float>(number) != value) return double(value);
    return number;
}

}  // namespace normativ::methodologynumbers
