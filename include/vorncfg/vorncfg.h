/** @file
 * @brief Umbrella header of the configuration and management library: all
 * four subsystem headers, the parameter catalogue and the version. */
#ifndef VORNCFG_VORNCFG_H
#define VORNCFG_VORNCFG_H

#include <vorncfg/store.h>
#include <vorncfg/ring_stp.h>
#include <vorncfg/config_text.h>
#include <vorncfg/util.h>
#include <vorncfg/param.h>
#include <vorncfg/version.h>

#endif
