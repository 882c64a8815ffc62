// Sorts a row into the signature its accessors take: the value class of its
// encoding (number, byte through a pointer, field of bytes) and the index
// arity of its index kind (none, one unsigned, STP port as 8 bits, port and
// group). VORN_SHAPE(enc, idx) names the shape, for example num_1 or field_2.
#ifndef VORNCFG_STORE_PARAM_SHAPES_H
#define VORNCFG_STORE_PARAM_SHAPES_H

#define VORN_VALUE_byte     num
#define VORN_VALUE_word     num
#define VORN_VALUE_dword    num
#define VORN_VALUE_flag     num
#define VORN_VALUE_byte_ptr bptr
#define VORN_VALUE_ipv4     field
#define VORN_VALUE_mac      field
#define VORN_VALUE_text     field
#define VORN_VALUE_bytes    field

#define VORN_ARITY_none       0
#define VORN_ARITY_lan        1
#define VORN_ARITY_entry      1
#define VORN_ARITY_com_port   1
#define VORN_ARITY_mail_event 1
#define VORN_ARITY_trap_event 1
#define VORN_ARITY_mail_index 1
#define VORN_ARITY_stp_port   stp
#define VORN_ARITY_port_group 2

#define VORN_CAT2_(a, b) a##b
#define VORN_CAT2(a, b) VORN_CAT2_(a, b)
#define VORN_CAT3_(a, b, c) a##b##c
#define VORN_CAT3(a, b, c) VORN_CAT3_(a, b, c)

#define VORN_SHAPE(enc, idx) VORN_CAT3(VORN_VALUE_##enc, _, VORN_ARITY_##idx)

#endif
