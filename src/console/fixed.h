// Fixed-notation formatting of the listing's figures, which are floats,
// without the cost of the general conversion.
#pragma once

// v with prec decimals, rounded as printf's %.*f rounds (the exact value,
// ties to even), at p; returns the end. v is not a NaN. Room needed: numlen (con.h).
char* fixed(char* p, double v, int prec);
