# callMeasuringStack(routine, argumentBlock, blockBytes): calls `routine` with the argument
# block copied onto the stack as a 32-bit host pushes it (first argument at the lowest address)
# and returns how many bytes the routine removed from the stack: the stack pointer is recorded
# before the arguments go on and again after the return. A __stdcall routine removes the whole
# block; a caller-clean-up routine removes nothing. The stack is restored either way, and the
# registers the callee must preserve (ebx, esi, edi, ebp) are saved here as well.
        .text
        .globl  _callMeasuringStack
        .def    _callMeasuringStack; .scl 2; .type 32; .endef
_callMeasuringStack:
        pushl   %ebp
        movl    %esp, %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    %esp, %ebx              # before the arguments (ebx survives the call)
        movl    16(%ebp), %ecx
        subl    %ecx, %esp
        movl    %esp, %edi
        movl    12(%ebp), %esi
        cld
        rep movsb                       # the block, first argument lowest
        movl    8(%ebp), %eax
        call    *%eax
        movl    %esp, %eax              # after the return
        subl    %ebx, %eax
        addl    16(%ebp), %eax          # removed = block - (before - after)
        leal    -12(%ebp), %esp
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        ret
