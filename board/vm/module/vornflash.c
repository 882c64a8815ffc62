// SPDX-License-Identifier: GPL-2.0
/*
 * The virtual unit's NOR flash: maps the board's CFI chip (nothing in the
 * stock kernel finds it), registers the boot code's region read-only, the last
 * eeprom_size bytes of that region as the unit's EEPROM, and the rest as the
 * file system's partition, and counts what reaches the chip in that partition.
 * halt_after=N lets N more program/erase operations through and stops the
 * machine instead of performing the next one: a power cut at a chosen flash
 * operation; with tear set, that next one is done in part before the stop.
 *
 * The EEPROM partition is programmed one eeprom_page at a time, each page a
 * program operation of its own that the emulated chip performs whole, as an
 * EEPROM's page write: a power cut in a transfer leaves each page old or new.
 * Unlike a real NOR chip (and like an EEPROM), the emulated one takes a
 * rewrite without an erase, which is what lets the partition stand for one.
 *
 * Counters and switches: /sys/module/vornflash/parameters/
 *   programs       program (write) operations
 *   program_bytes  bytes programmed
 *   erases         block erase operations
 *   halt_after     0 (never), or N: let N operations through from the moment
 *                  it is written, stop at the next (writable)
 *   tear           0: the operation halt_after stops at is not begun; else a
 *                  draw that decides how much of it is done before the stop:
 *                  a program's first bytes and some of the 0 bits of the next
 *                  byte (programming only clears bits), or an erase that
 *                  reached part of the block (the rest programmed back as it
 *                  was) (writable)
 *   writesize      the flash's write size (load time); above 1, the chip
 *                  is also no longer bit-writeable, and JFFS2 then buffers
 *                  what it writes in pages of that size until a sync
 */
#include <linux/io.h>
#include <linux/module.h>
#include <linux/moduleparam.h>
#include <linux/mtd/map.h>
#include <linux/mtd/mtd.h>
#include <linux/mtd/partitions.h>
#include <linux/reboot.h>
#include <linux/slab.h>
#include <linux/spinlock.h>
#include <linux/vmalloc.h>

static unsigned long base = 0x1e000000;
module_param(base, ulong, 0444);
MODULE_PARM_DESC(base, "physical address of the flash");
static unsigned long size = 0x400000;
module_param(size, ulong, 0444);
MODULE_PARM_DESC(size, "bytes mapped");
static unsigned int boot_size = 0x100000;
module_param(boot_size, uint, 0444);
MODULE_PARM_DESC(boot_size, "bytes of the boot region in front (its end holds the EEPROM)");
static unsigned int eeprom_size = 0x10000;
module_param(eeprom_size, uint, 0444);
MODULE_PARM_DESC(eeprom_size, "bytes at the end of the boot region given to the EEPROM partition (0: none)");
static unsigned int eeprom_page = 32;
module_param(eeprom_page, uint, 0444);
MODULE_PARM_DESC(eeprom_page, "bytes the EEPROM programs at once (a divisor of the chip's 2,048-byte buffer)");
static unsigned int writesize;
module_param(writesize, uint, 0444);
MODULE_PARM_DESC(writesize, "0: as the chip says; N > 1: the flash's write size, and not bit-writeable");
static unsigned int tear;
module_param(tear, uint, 0644);
MODULE_PARM_DESC(tear, "0: stop before the operation; else a draw of how much of it is done first");

static unsigned long programs, erases;
static unsigned long long program_bytes;
module_param(programs, ulong, 0444);
module_param(program_bytes, ullong, 0444);
module_param(erases, ulong, 0444);
MODULE_PARM_DESC(programs, "program operations on the file system partition");
MODULE_PARM_DESC(program_bytes, "bytes programmed on the file system partition");
MODULE_PARM_DESC(erases, "erase operations on the file system partition");

static DEFINE_SPINLOCK(count_lock);
static unsigned int halt_after;
static unsigned int halt_left;	/* operations to let through, plus one; 0: disarmed */

static int halt_after_set(const char *val, const struct kernel_param *kp)
{
	unsigned int n;
	int err = kstrtouint(val, 0, &n);

	if (err)
		return err;
	spin_lock(&count_lock);
	halt_after = n;
	halt_left = n ? n + 1 : 0;
	spin_unlock(&count_lock);
	return 0;
}

static const struct kernel_param_ops halt_after_ops = {
	.set = halt_after_set,
	.get = param_get_uint,
};
module_param_cb(halt_after, &halt_after_ops, &halt_after, 0644);
MODULE_PARM_DESC(halt_after, "0: never; N: stop the machine at the (N+1)-th program/erase operation from now");

static struct map_info map = {
	.name = "vornflash",
	.bankwidth = 4,
};
static struct mtd_info *mtd;
static int (*chip_write)(struct mtd_info *, loff_t, size_t, size_t *, const u_char *);
static int (*chip_writev)(struct mtd_info *, const struct kvec *, unsigned long, loff_t, size_t *);
static int (*chip_erase)(struct mtd_info *, struct erase_info *);

enum fate { NOT_OURS, COUNTED, STOP };

/* Decided before an operation at ofs reaches the chip: STOP when the armed
 * budget is spent, so this operation (or, with tear, part of it) is the last. */
static enum fate fate_of(loff_t ofs, bool erase)
{
	enum fate f = COUNTED;

	if (ofs < boot_size)
		return NOT_OURS;
	spin_lock(&count_lock);
	if (halt_left == 1)
		f = STOP;
	else if (halt_left)
		halt_left--;
	if (f == COUNTED) {
		if (erase)
			erases++;
		else
			programs++;
	}
	spin_unlock(&count_lock);
	return f;
}

static void __noreturn halt(const char *what, loff_t ofs)
{
	pr_emerg("vornflash: halt_after reached, stopping %s at 0x%llx\n", what, (unsigned long long)ofs);
	emergency_restart();
	for (;;)
		cpu_relax();
}

/* The tear's draws, the same for the same tear. */
static u32 draw(unsigned int salt)
{
	u32 x = (tear + salt) * 2654435761u;

	x ^= x >> 15;
	x *= 2246822519u;
	return x ^ (x >> 13);
}

/* Programs the first bytes of buf and clears some of the 0 bits of the next
 * one, the state a cut leaves in the middle of a program operation. */
static void torn_program(struct mtd_info *m, loff_t to, size_t len, const u_char *buf)
{
	size_t k = len ? draw(1) % len : 0, r;
	u_char old = 0xff, mask, now;

	if (k)
		chip_write(m, to, k, &r, buf);
	if (k < len && !mtd_read(m, to + k, 1, &r, &old)) {
		mask = old & ~buf[k];
		if (mask & draw(2))
			mask &= draw(2);
		else if (mask)
			mask &= -mask;
		now = old & ~mask;
		if (now != old)
			chip_write(m, to + k, 1, &r, &now);
		pr_emerg("vornflash: torn program at 0x%llx: %zu of %zu bytes, then 0x%02x where 0x%02x was meant\n",
			 (unsigned long long)to, k, len, now, buf[k]);
	}
}

/* Erases the block and programs back what lay beyond the point the erase
 * had reached: a block erased in part. */
static void torn_erase(struct mtd_info *m, struct erase_info *instr)
{
	size_t len = instr->len, k = draw(3) % len, r;
	u_char *keep = vmalloc(len);

	if (!keep || mtd_read(m, instr->addr, len, &r, keep) || chip_erase(m, instr)) {
		vfree(keep);
		return;
	}
	chip_write(m, instr->addr + k, len - k, &r, keep + k);
	vfree(keep);
	pr_emerg("vornflash: torn erase at 0x%llx: the first %zu of %zu bytes erased\n",
		 (unsigned long long)instr->addr, k, len);
}

static void add_bytes(size_t n)
{
	spin_lock(&count_lock);
	program_bytes += n;
	spin_unlock(&count_lock);
}

/* A write to the EEPROM, one page after another. */
static int eeprom_write(struct mtd_info *m, loff_t to, size_t len, size_t *retlen, const u_char *buf)
{
	size_t done = 0, r, n;
	int err = 0;

	while (done < len && !err) {
		n = min_t(size_t, len - done, eeprom_page - (u32)(to + done) % eeprom_page);
		r = 0;
		err = chip_write(m, to + done, n, &r, buf + done);
		done += r;
	}
	*retlen = done;
	return err;
}

static int count_write(struct mtd_info *m, loff_t to, size_t len, size_t *retlen, const u_char *buf)
{
	enum fate f = fate_of(to, false);
	int err;

	if (f == STOP) {
		if (tear)
			torn_program(m, to, len, buf);
		halt(tear ? "in the middle of a program" : "before a program", to);
	}
	if (f == NOT_OURS && to >= boot_size - eeprom_size)
		return eeprom_write(m, to, len, retlen, buf);
	err = chip_write(m, to, len, retlen, buf);
	if (f == COUNTED)
		add_bytes(*retlen);
	return err;
}

static int count_writev(struct mtd_info *m, const struct kvec *vecs, unsigned long count, loff_t to,
			size_t *retlen)
{
	enum fate f = fate_of(to, false);
	int err;

	if (f == STOP) {
		if (tear) {
			size_t len = 0, at = 0;
			unsigned long i;
			u_char *flat;

			for (i = 0; i < count; i++)
				len += vecs[i].iov_len;
			flat = kmalloc(len ? len : 1, GFP_KERNEL);
			if (flat) {
				for (i = 0; i < count; at += vecs[i].iov_len, i++)
					memcpy(flat + at, vecs[i].iov_base, vecs[i].iov_len);
				torn_program(m, to, len, flat);
			}
		}
		halt(tear ? "in the middle of a program" : "before a program", to);
	}
	err = chip_writev(m, vecs, count, to, retlen);
	if (f == COUNTED)
		add_bytes(*retlen);
	return err;
}

static int count_erase(struct mtd_info *m, struct erase_info *instr)
{
	if (fate_of(instr->addr, true) == STOP) {
		if (tear)
			torn_erase(m, instr);
		halt(tear ? "in the middle of an erase" : "before an erase", instr->addr);
	}
	return chip_erase(m, instr);
}

/* The EEPROM comes last, so that the file system's partition keeps its number. */
static struct mtd_partition parts[] = {
	{ .name = "boot", .offset = 0, .mask_flags = MTD_WRITEABLE },
	{ .name = "jffs2", .size = MTDPART_SIZ_FULL },
	{ .name = "eeprom" },
};

static int __init vornflash_init(void)
{
	int err;

	map.phys = base;
	map.size = size;
	map.virt = ioremap(base, size);
	if (!map.virt)
		return -ENOMEM;
	simple_map_init(&map);
	mtd = do_map_probe("cfi_probe", &map);
	if (!mtd) {
		iounmap(map.virt);
		return -ENODEV;
	}
	mtd->owner = THIS_MODULE;
	chip_write = mtd->_write;
	chip_writev = mtd->_writev;
	chip_erase = mtd->_erase;
	if (chip_write)
		mtd->_write = count_write;
	if (chip_writev)
		mtd->_writev = count_writev;
	if (chip_erase)
		mtd->_erase = count_erase;
	if (eeprom_size > boot_size || !eeprom_page || 2048 % eeprom_page) {
		map_destroy(mtd);
		iounmap(map.virt);
		return -EINVAL;
	}
	if (writesize > 1) {
		mtd->writesize = writesize;
		mtd->flags &= ~MTD_BIT_WRITEABLE;
	}
	parts[0].size = boot_size - eeprom_size;
	parts[1].offset = boot_size;
	parts[2].offset = boot_size - eeprom_size;
	parts[2].size = eeprom_size;
	err = mtd_device_register(mtd, parts, ARRAY_SIZE(parts) - !eeprom_size);
	if (err) {
		map_destroy(mtd);
		iounmap(map.virt);
	}
	return err;
}

static void __exit vornflash_exit(void)
{
	mtd_device_unregister(mtd);
	map_destroy(mtd);
	iounmap(map.virt);
}

module_init(vornflash_init);
module_exit(vornflash_exit);
MODULE_LICENSE("GPL");
MODULE_DESCRIPTION("The virtual unit's NOR flash and EEPROM, with operation counters and a cut switch");
