#pragma once
// Shared set-up for the window tests: a private data folder per test and
// message boxes recorded instead of shown.
#include <QTemporaryDir>
#include <QtTest>

#include "views/Messaggi.h"
