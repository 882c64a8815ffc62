// Second exported names of existing parameters. The configuration export
// reads and the import writes through the second forms, the factory defaults
// through the plain ones; both reach the same field.
#include "abi/export.h"
#include "vorncfg/store.h"

VORN_EXPORT void get_email_address2(unsigned int index, void *dst) { get_email_address(index, dst); }

VORN_EXPORT void set_snmp_sysname2(const void *src) { set_snmp_sysname(src); }
VORN_EXPORT void get_snmp_sysname2(void *dst) { get_snmp_sysname(dst); }
VORN_EXPORT void set_snmp_syslocation2(const void *src) { set_snmp_syslocation(src); }
VORN_EXPORT void get_snmp_syslocation2(void *dst) { get_snmp_syslocation(dst); }
VORN_EXPORT void set_snmp_syscontact2(const void *src) { set_snmp_syscontact(src); }
VORN_EXPORT void get_snmp_syscontact2(void *dst) { get_snmp_syscontact(dst); }

// The connection limit of a COM port, under the name the services use.
VORN_EXPORT void set_max_connection(unsigned int port, unsigned int value) { set_connect_limit(port, value); }
VORN_EXPORT unsigned int get_max_connection(unsigned int port) { return get_connect_limit(port); }
