#pragma once

// The outcome of a change to data.dat.
enum class DataResult {
    Done,
    Taken,    // refused: the name, start time or pair of days is in use
    NotFound, // the row to change or delete is not there
    Failed,   // not stored; the operator has been told
};
