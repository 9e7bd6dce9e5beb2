// The readers of the two numbers of a record, by tokens on the same input
// as the lines: white space, line breaks included, is skipped before a
// numeral, and what follows the numeral stays for the next reading.
#pragma once

#include "stream.h"

// What a number reading found after skipping white space.
enum class Scan {
    value,    // a numeral, now in the field
    rejected, // no numeral that the field can hold; the field is untouched
    end,      // the input ended first
};

// A decimal numeral: sign, digits with a point or comma as the separator, an
// exponent. Its value is the float nearest to what was typed, infinite past
// the float range. Input that starts no numeral is dropped through the end of
// its line, and so is a number grouped in thousands ("1.234,56"), which is
// no price.
Scan read_price(Input &in, float &price);

// A sign and decimal digits. A value past the 32-bit range leaves the field
// untouched. Input that starts no numeral is dropped through the end of its
// line.
Scan read_pages(Input &in, int &pages);
