// The runner's check mode: the tables' consistency check after every end of day.
#pragma once

// Removes "--check" from the arguments; true when it was there.
bool TakeCheckFlag(int* argc, char** argv);
// Checks the live tables; a broken rule prints the day, the record and the
// rule and ends the run with exit code 4.
void CheckTablesAfterDay();
