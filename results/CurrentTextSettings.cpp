/*
 * Keeps the one shared sketch-text template, built on first use.
 */
#include "results/CurrentTextSettings.h"

CurrentTextSettings& TheCurrentTextSettings() {
    static CurrentTextSettings settings;
    return settings;
}
