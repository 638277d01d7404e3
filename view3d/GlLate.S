// The GL, GLU-imported and OSMesa functions of a program that links veldra_gl_late, each a jump
// through a slot of its own. A slot first points at a stub that, on the function's first call,
// has GlLate.cpp load OSMesa and fill the slot; every later call jumps straight to OSMesa. The
// stub keeps the call's argument registers (integer and vector), so any signature passes.
// The executable exports these symbols to GLU (which the linker does for symbols a linked shared
// library defines or needs), so GLU's own GL calls reach OSMesa too rather than the desktop's GL
// dispatch library that Qt brings.

        .macro late name
        .text
        .globl \name
        .type \name, @function
        .p2align 4
\name:
        jmp *.Lslot_\name(%rip)
.Lstub_\name:
        lea .Lslot_\name(%rip), %r11
        lea .Lname_\name(%rip), %r10
        jmp .Lresolve
        .size \name, . - \name
        .data
        .p2align 3
.Lslot_\name:
        .quad .Lstub_\name
        .section .rodata
.Lname_\name:
        .asciz "\name"
        .endm

// r11: the slot, r10: the function's name. Entered by a jump from a called function, so the
// stack is 8 off 16-byte alignment; the push of rbp, seven registers and 136 bytes align it.
        .text
        .p2align 4
.Lresolve:
        push %rbp
        mov %rsp, %rbp
        push %rdi
        push %rsi
        push %rdx
        push %rcx
        push %r8
        push %r9
        push %rax
        sub $136, %rsp
        movdqu %xmm0, 0(%rsp)
        movdqu %xmm1, 16(%rsp)
        movdqu %xmm2, 32(%rsp)
        movdqu %xmm3, 48(%rsp)
        movdqu %xmm4, 64(%rsp)
        movdqu %xmm5, 80(%rsp)
        movdqu %xmm6, 96(%rsp)
        movdqu %xmm7, 112(%rsp)
        mov %r11, %rdi
        mov %r10, %rsi
        call veldra_gl_late_resolve
        mov %rax, %r11
        movdqu 0(%rsp), %xmm0
        movdqu 16(%rsp), %xmm1
        movdqu 32(%rsp), %xmm2
        movdqu 48(%rsp), %xmm3
        movdqu 64(%rsp), %xmm4
        movdqu 80(%rsp), %xmm5
        movdqu 96(%rsp), %xmm6
        movdqu 112(%rsp), %xmm7
        add $136, %rsp
        pop %rax
        pop %r9
        pop %r8
        pop %rcx
        pop %rdx
        pop %rsi
        pop %rdi
        pop %rbp
        jmp *%r11

// What the 3-D views (view3d/ and the tools' CXXX) and their tests call, and the GL functions libGLU
// imports. A GL function a late-GL program calls that is missing here would reach the desktop's
// dispatch library and draw nothing: the viewer's and the comparison tool's end-to-end tests
// check that the program imports no GL function.
        .irp name, \
        OSMesaCreateContextExt, OSMesaDestroyContext, OSMesaMakeCurrent, OSMesaPixelStore, \
        glActiveTexture, glBegin, glBindBuffer, glBlendFunc, glBufferData, glBufferSubData, glCallList, glClear, \
        glClearColor, glClearDepth, glColor3f, glColor4f, glColorMask, glColorMaterial, \
        glDeleteBuffers, glDeleteLists, glDrawPixels, \
        glDisable, glDisableClientState, glDrawArrays, glDrawElements, glEnable, glEnableClientState, glEnd, glEndList, glEvalCoord1f, \
        glEvalCoord2f, glEvalMesh1, glEvalMesh2, glEvalPoint1, glEvalPoint2, glFinish, \
        glGenBuffers, glGenLists, glGetBooleanv, glGetDoublev, glGetError, glGetFloatv, glGetIntegerv, glGetLightfv, \
        glGetMaterialfv, glGetString, \
        glGetTexLevelParameteriv, glIsEnabled, glIsList, glLightfv, glLoadIdentity, glMap1f, glMap2f, glMapGrid1f, glMapGrid2d, \
        glMapGrid2f, glMatrixMode, glMultMatrixd, glMultMatrixf, glNewList, glNormal3f, \
        glNormal3fv, glNormalPointer, glOrtho, glPixelStorei, glPixelZoom, glPolygonMode, glPopAttrib, glPopClientAttrib, \
        glPopMatrix, glPushAttrib, glPushClientAttrib, glPushMatrix, glRotatef, glScalef, glScissor, \
        glShadeModel, glTexCoord2f, glTexImage1D, glTexImage2D, glTexImage3D, glTranslated, \
        glTranslatef, glVertex2f, glVertex2fv, glVertex3f, glVertex3fv, glVertexPointer, \
        glViewport, glWindowPos2i
        late \name
        .endr

        .section .note.GNU-stack,"",@progbits
