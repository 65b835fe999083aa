// Runs a program where unshare(2) is refused, as a container's default seccomp profile refuses
// it: installs a seccomp filter that fails unshare with EPERM, checks that it does, and execs
// the program with its arguments. On a machine whose seccomp architecture it does not know it
// runs nothing and ends with 77, which the test entry reports as skipped.
//   withoutunshare <program> [arguments...]

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

// The audit architecture of the calls this program makes, as seccomp reports it: the
// machine, its word size and byte order, and for MIPS the calling convention.
#define LITTLE_ENDIAN_MACHINE (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
#if defined(__x86_64__)
#define THIS_AUDIT_ARCH AUDIT_ARCH_X86_64 // x32 too: its call numbers carry their own bit
#elif defined(__i386__)
#define THIS_AUDIT_ARCH AUDIT_ARCH_I386
#elif defined(__aarch64__)
#define THIS_AUDIT_ARCH AUDIT_ARCH_AARCH64
#elif defined(__arm__)
#define THIS_AUDIT_ARCH (LITTLE_ENDIAN_MACHINE ? AUDIT_ARCH_ARM : AUDIT_ARCH_ARMEB)
#elif defined(__riscv) && __riscv_xlen == 64
#define THIS_AUDIT_ARCH AUDIT_ARCH_RISCV64
#elif defined(__riscv)
#define THIS_AUDIT_ARCH AUDIT_ARCH_RISCV32
#elif defined(__powerpc64__)
#define THIS_AUDIT_ARCH (LITTLE_ENDIAN_MACHINE ? AUDIT_ARCH_PPC64LE : AUDIT_ARCH_PPC64)
#elif defined(__powerpc__)
#define THIS_AUDIT_ARCH AUDIT_ARCH_PPC
#elif defined(__s390x__)
#define THIS_AUDIT_ARCH AUDIT_ARCH_S390X
#elif defined(__s390__)
#define THIS_AUDIT_ARCH AUDIT_ARCH_S390
#elif defined(__mips__) && _MIPS_SIM == _ABI64
#define THIS_AUDIT_ARCH (LITTLE_ENDIAN_MACHINE ? AUDIT_ARCH_MIPSEL64 : AUDIT_ARCH_MIPS64)
#elif defined(__mips__) && _MIPS_SIM == _ABIN32
#define THIS_AUDIT_ARCH (LITTLE_ENDIAN_MACHINE ? AUDIT_ARCH_MIPSEL64N32 : AUDIT_ARCH_MIPS64N32)
#elif defined(__mips__)
#define THIS_AUDIT_ARCH (LITTLE_ENDIAN_MACHINE ? AUDIT_ARCH_MIPSEL : AUDIT_ARCH_MIPS)
#elif defined(__loongarch64)
#define THIS_AUDIT_ARCH AUDIT_ARCH_LOONGARCH64
#elif defined(__sparc__) && defined(__arch64__)
#define THIS_AUDIT_ARCH AUDIT_ARCH_SPARC64
#elif defined(__sparc__)
#define THIS_AUDIT_ARCH AUDIT_ARCH_SPARC
#elif defined(__hppa__)
#define THIS_AUDIT_ARCH AUDIT_ARCH_PARISC
#elif defined(__alpha__)
#define THIS_AUDIT_ARCH AUDIT_ARCH_ALPHA
#elif defined(__m68k__)
#define THIS_AUDIT_ARCH AUDIT_ARCH_M68K
#elif defined(__ia64__)
#define THIS_AUDIT_ARCH AUDIT_ARCH_IA64
#elif defined(__sh__)
#define THIS_AUDIT_ARCH (LITTLE_ENDIAN_MACHINE ? AUDIT_ARCH_SHEL : AUDIT_ARCH_SH)
#endif

namespace {

#ifdef THIS_AUDIT_ARCH
bool RefuseUnshare()
{
    sock_filter program[] = {
        // Another architecture's call numbers mean other calls: refuse them all.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, THIS_AUDIT_ARCH, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_unshare, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter = {sizeof program / sizeof program[0], program};
    // Without privileges a filter may only be installed by a process that gains none.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
           && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}
#endif

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program> [arguments...]\n", argv[0]);
        return 2;
    }
#ifndef THIS_AUDIT_ARCH
    constexpr int NOT_RUN = 77;
    std::fprintf(stderr, "no seccomp architecture known for this machine: %s not run\n", argv[1]);
    return NOT_RUN;
#else
    if (!RefuseUnshare()) {
        std::fprintf(stderr, "no seccomp filter: %s\n", std::strerror(errno));
        return 1;
    }
    if (::unshare(CLONE_NEWNS) == 0 || errno != EPERM) {
        std::fprintf(stderr, "unshare is not refused\n");
        return 1;
    }
    ::execv(argv[1], argv + 1);
    std::fprintf(stderr, "%s: %s\n", argv[1], std::strerror(errno));
    return 127;
#endif
}
