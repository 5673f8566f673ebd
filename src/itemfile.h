// SPDX-License-Identifier: GPL-3.0-or-later
// The item file named on the command line, read for the reader in items/.
#pragma once

// Read the item file at path and put its table in force. A refusal (the
// file can't be read, is no plain file, too large, or the reader refuses
// it) is reported on standard error as "kelvora: FILE[:LINE]: reason";
// the exit status then, 2 (1 where there is no memory for its results);
// else -1, the table in force.
int loaditems(const char* path);
