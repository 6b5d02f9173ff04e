#!/bin/sh
# Usage: check_kernel_instructions.sh OBJDUMP PROGRAM [aarch64]
# On AArch64, where every CPU has NEON: the NEON kernel's loop multiplies four lanes at a time
# in trigroups::neon, and no x86-64 kernel is built.
# On x86-64, the program must run on every x86-64 CPU: only code in trigroups::avx2 may hold AVX
# instructions (VEX-encoded, or on ymm or zmm registers), which the program reaches only after
# asking the CPU. A helper compiled for AVX2 and merged by the linker into code that every CPU
# runs shows up here, as would a global -mavx2. Each vector kernel must also be built for its
# own instructions: the AVX2 one multiplies in ymm registers, the SSE4.1 one with pmulld and no
# VEX encoding (in the loop, or in a function of its own in an unoptimised build).
set -eu
objdump=$1
program=$2

"$objdump" -d -C --no-show-raw-insn "$program" | awk -v arch="${3:-x86_64}" '
    function fail(message) { print message; failed = 1 }
    /^[0-9a-f]+ <.*>:$/ {
        name = substr($0, index($0, "<") + 1)
        name = substr(name, 1, length(name) - 2)
        sub(/^[^ (<]+ /, "", name)  # the return type of a function template
        inAvx2 = index(name, "trigroups::avx2::") == 1
        inSse41 = index(name, "trigroups::sse41::") == 1
        inNeon = index(name, "trigroups::neon::") == 1
        if (arch == "aarch64" && (inAvx2 || inSse41) && !(name in reported)) {
            reported[name] = 1
            fail("an x86-64 kernel in the AArch64 program: " name)
        }
        next
    }
    # An instruction: its address, then the mnemonic and the operands (GNU and LLVM objdump).
    /^ *[0-9a-f]+:[ \t]/ {
        instruction = $0
        sub(/^ *[0-9a-f]+:[ \t]+/, "", instruction)
        mnemonic = instruction
        sub(/[ \t].*/, "", mnemonic)
        if (arch == "aarch64") {
            if (inNeon && mnemonic == "mul" && instruction ~ /v[0-9]+\.4s/) {
                neonLoop = 1
            }
            next
        }
        avx = mnemonic ~ /^v/ || instruction ~ /%[yz]mm/
        if (avx && !inAvx2 && !(name in reported)) {
            reported[name] = 1
            fail("AVX instruction outside trigroups::avx2, in " name ": " instruction)
        }
        if (inAvx2 && mnemonic == "vpmulld" && instruction ~ /%ymm/) {
            avx2Loop = 1
        }
        if (inSse41 && mnemonic == "pmulld") {
            sse41Loop = 1
        }
    }
    END {
        if (arch == "aarch64") {
            if (!neonLoop) {
                fail("no mul on .4s lanes in trigroups::neon")
            }
        } else {
            if (!avx2Loop) {
                fail("no vpmulld on ymm registers in trigroups::avx2")
            }
            if (!sse41Loop) {
                fail("no pmulld in trigroups::sse41")
            }
        }
        exit failed
    }
'
