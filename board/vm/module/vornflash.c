// SPDX-License-Identifier: GPL-2.0
/*
 * The virtual unit's NOR flash: maps the board's CFI chip (nothing in the
 * stock kernel finds it), registers the boot code's block read-only and the
 * rest as the file system's partition, and counts what reaches the chip in
 * that partition. halt_after=N lets N more program/erase operations through
 * and stops the machine instead of performing the next one: a power cut at a
 * chosen flash operation.
 *
 * Counters and the switch: /sys/module/vornflash/parameters/
 *   programs       program (write) operations
 *   program_bytes  bytes programmed
 *   erases         block erase operations
 *   halt_after     0 (never), or N: let N operations through from the moment
 *                  it is written, stop at the next (writable)
 */
#include <linux/io.h>
#include <linux/module.h>
#include <linux/moduleparam.h>
#include <linux/mtd/map.h>
#include <linux/mtd/mtd.h>
#include <linux/mtd/partitions.h>
#include <linux/reboot.h>
#include <linux/spinlock.h>

static unsigned long base = 0x1e000000;
module_param(base, ulong, 0444);
MODULE_PARM_DESC(base, "physical address of the flash");
static unsigned long size = 0x400000;
module_param(size, ulong, 0444);
MODULE_PARM_DESC(size, "bytes mapped");
static unsigned int boot_size = 0x100000;
module_param(boot_size, uint, 0444);
MODULE_PARM_DESC(boot_size, "bytes of the read-only boot partition in front");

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

/* Called before an operation at ofs reaches the chip; stops the machine when
 * the armed budget is spent, so this operation and nothing after it happens. */
static bool counted(loff_t ofs, bool erase)
{
	bool stop = false;

	if (ofs < boot_size)
		return false;
	spin_lock(&count_lock);
	if (halt_left == 1)
		stop = true;
	else if (halt_left)
		halt_left--;
	if (!stop) {
		if (erase)
			erases++;
		else
			programs++;
	}
	spin_unlock(&count_lock);
	if (stop) {
		pr_emerg("vornflash: halt_after reached, stopping before the next %s at 0x%llx\n",
			 erase ? "erase" : "program", (unsigned long long)ofs);
		emergency_restart();
		for (;;)
			cpu_relax();
	}
	return true;
}

static void add_bytes(size_t n)
{
	spin_lock(&count_lock);
	program_bytes += n;
	spin_unlock(&count_lock);
}

static int count_write(struct mtd_info *m, loff_t to, size_t len, size_t *retlen, const u_char *buf)
{
	bool ours = counted(to, false);
	int err = chip_write(m, to, len, retlen, buf);

	if (ours)
		add_bytes(*retlen);
	return err;
}

static int count_writev(struct mtd_info *m, const struct kvec *vecs, unsigned long count, loff_t to,
			size_t *retlen)
{
	bool ours = counted(to, false);
	int err = chip_writev(m, vecs, count, to, retlen);

	if (ours)
		add_bytes(*retlen);
	return err;
}

static int count_erase(struct mtd_info *m, struct erase_info *instr)
{
	counted(instr->addr, true);
	return chip_erase(m, instr);
}

static struct mtd_partition parts[] = {
	{ .name = "boot", .offset = 0, .mask_flags = MTD_WRITEABLE },
	{ .name = "jffs2", .offset = MTDPART_OFS_NXTBLK, .size = MTDPART_SIZ_FULL },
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
	parts[0].size = boot_size;
	err = mtd_device_register(mtd, parts, ARRAY_SIZE(parts));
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
MODULE_DESCRIPTION("The virtual unit's NOR flash, with operation counters and a cut switch");
