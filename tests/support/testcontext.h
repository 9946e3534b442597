#pragma once

#include "common/bellcontext.h"

// The one wiring of a BellContext for test fixtures: the services a fixture
// owns, each by its place in the context. Fixtures add what only they have
// (a measuring player, power control, desktop integration) afterwards.
inline BellContext testContext(Clock &clock, Prompter &prompter, AppState &state, SystemLog &log,
                               IniFile &settings, MediaPlayer &player, Database *database = nullptr)
{
    BellContext context;
    context.clock = &clock;
    context.prompter = &prompter;
    context.state = &state;
    context.log = &log;
    context.settings = &settings;
    context.player = &player;
    context.database = database;
    return context;
}
