/** @file
 * @brief Umbrella header of the configuration and management library: all
 * four subsystem headers. */
#ifndef VORNCFG_VORNCFG_H
#define VORNCFG_VORNCFG_H

#include <vorncfg/store.h>
#include <vorncfg/ring_stp.h>
#include <vorncfg/config_text.h>
#include <vorncfg/util.h>

#endif
