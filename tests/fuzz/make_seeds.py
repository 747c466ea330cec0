#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (tests/fuzz/corpus/TARGET/).

Seeds named valid_* are read by their reader, broken_* are refused with a
message naming the file; the rest only must not crash. Command-line seeds hold
the arguments separated by NUL bytes.
"""
import os
here = os.path.dirname(os.path.abspath(__file__))
root = os.path.join(here, 'corpus')
resources = os.path.join(here, '..', '..', 'resources')
def put(target, name, data):
    d = os.path.join(root, target); os.makedirs(d, exist_ok=True)
    if isinstance(data, str): data = data.encode('latin-1')
    open(os.path.join(d, name), 'wb').write(data)

def lines(vals): return ''.join(f'{v}\n' for v in vals)

def fou_header(nx, ny, nz, ortho=(4,0,0, 0,4,0, 0,0,4), cell=(4,4,4,90,90,90)):
    h = ['fuzz seed', 'title 2']
    h += list(ortho) + [0, 0, 0] + ['cell'] + list(cell) + ['axes']
    h += [0, 2, nx, 2, 0, 2, ny, 2, 0, 2, nz, 2] + ['sizes', nx, ny, nz]
    return lines(h)

def fou_grid(nx, ny, nz, f=lambda i, j, k: 100*i + 10*j + k):
    out = ''
    for k in range(nz):
        out += f'section {k+1}\nz = {k}\n'
        for i in range(nx):
            for j in range(ny):
                out += f'{f(i,j,k)}\n'
    return out

def atom(sym, x, y, z, extra=0):
    return lines([sym, 6, 1.0, 'label', x, y, z, 0.05, 0, 0, 0, 0, 0, 0] + ['extra'] * extra)

def fou(nx, ny, nz, atoms=(), per=14, extra=0, grid=None):
    body = fou_header(nx, ny, nz) + fou_grid(nx, ny, nz, *( [grid] if grid else []))
    body += 'atoms\n' + f'{len(atoms)}\n'
    if atoms:
        body += f'{per}\n' + ''.join(atom(*a, extra=extra) for a in atoms)
    return body

one = fou(2, 2, 2, [('C ', 0.5, 0.5, 0.5)])
put('fou_reader', 'valid_2x2x2_one_atom.fou', one)
put('fou_reader', 'valid_crlf.fou', one.replace('\n', '\r\n'))
put('fou_reader', 'valid_1x1x1_no_atoms.fou', fou(1, 1, 1))
put('fou_reader', 'valid_3x2x2_bonded_v16.fou',
    fou(3, 2, 2, [('C ', 0.1, 0.1, 0.1), ('O ', 0.4, 0.1, 0.1), ('Fe', 0.5, 0.5, 0.5)], per=16, extra=2))
put('fou_reader', 'valid_v10.fou', fou(2, 2, 1, [('N ', 0.2, 0.2, 0.2)], per=10))
put('fou_reader', 'valid_odd_numbers.fou',
    fou(2, 2, 2, [('C', 1e30, -1e30, 0.5), ('Xx', 0.5, 0.5, 0.5), ('', 0, 0, 0)],
        grid=lambda i, j, k: ['1.5D2', '  -0.25abc', '', '1e99', '-1e400', 'nan', 'inf', '+.5e-3'][i*4+j*2+k]))
put('fou_reader', 'broken_ends_in_header.fou', ''.join(one.splitlines(True)[:20]))
put('fou_reader', 'broken_ends_in_grid.fou', ''.join(one.splitlines(True)[:44]))
put('fou_reader', 'broken_ends_in_atom.fou', ''.join(one.splitlines(True)[:-5]))
put('fou_reader', 'valid_ends_before_atom_count.fou', ''.join(one.splitlines(True)[:-16]))
put('fou_reader', 'broken_ends_before_values_per_atom.fou', ''.join(one.splitlines(True)[:-15]))
put('fou_reader', 'valid_no_grid.fou', fou(2, 2, 0, [('C ', 0.5, 0.5, 0.5)]))
put('fou_reader', 'valid_values_per_atom_negative.fou', fou(1, 1, 1, [('C ', 0.5, 0.5, 0.5)], per=-3))
for name, sizes in [('too_big', (151, 2, 2)), ('negative', (2, -1, 2)), ('zero', (0, 2, 2)),
                    ('huge', (2, 2, 99999999999999999999))]:
    put('fou_reader', f'broken_size_{name}.fou', fou_header(*sizes) + fou_grid(2, 2, 2))
body = fou_header(1, 1, 1) + fou_grid(1, 1, 1) + 'atoms\n'
put('fou_reader', 'broken_atoms_too_many.fou', body + '5001\n14\n' + atom('C ', 0, 0, 0))
put('fou_reader', 'broken_atoms_negative.fou', body + '-3\n')
put('fou_reader', 'broken_values_per_atom_huge.fou', body + '1\n99999999999\n' + atom('C ', 0, 0, 0))
put('fou_reader', 'broken_empty.fou', '')
put('fou_reader', 'broken_binary.fou', bytes(range(256)))

grd = 'seed GRD\n 4.0 5.0 6.0 90.0 90.0 90.0\n2 2 2\n' + lines([1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0])
put('grd_reader', 'valid_2x2x2.grd', grd)
put('grd_reader', 'valid_crlf.grd', grd.replace('\n', '\r\n'))
put('grd_reader', 'valid_3x2x1_oblique.grd',
    't\n10 11 12 80 100 120\n  3\t2 1\n' + lines(['1.5D2', '-2.5e-1 x', '', '7', '8d0', '9E+1']))
put('grd_reader', 'valid_1x1x1_no_final_lf.grd', 't\n1 1 1 90 90 90\n1 1 1\n42')
put('grd_reader', 'odd_cell_impossible_angles.grd', 't\n10 10 10 150 150 150\n1 1 2\n1\n2\n')
put('grd_reader', 'odd_cell_zero.grd', 't\n0 0 0 0 0 0\n2 1 1\n1\n2\n')
put('grd_reader', 'broken_five_cell_values.grd', 't\n4 5 6 90 90\n2 2 2\n' + lines(range(8)))
put('grd_reader', 'broken_two_sizes.grd', 't\n4 5 6 90 90 90\n2 2\n' + lines(range(8)))
put('grd_reader', 'broken_size_too_big.grd', 't\n4 5 6 90 90 90\n151 1 1\n1\n')
put('grd_reader', 'broken_size_negative.grd', 't\n4 5 6 90 90 90\n2 -2 2\n1\n')
put('grd_reader', 'broken_size_zero.grd', 't\n4 5 6 90 90 90\n2 2 0\n')
put('grd_reader', 'broken_ends_in_grid.grd', 't\n4 5 6 90 90 90\n2 2 2\n1\n2\n3\n')
put('grd_reader', 'broken_title_only.grd', 'title\n')
put('grd_reader', 'broken_empty.grd', '')

def row(num, rad, tol, sym, tail=0):
    return f' {num:>3}  {rad:>3}      0      0    {tol:<3}   {sym:<2}{"":11}{tail}\n'
hdr = 'element table header\n'
put('element_table', 'valid_three.txt', hdr + row(1, 31, 0.2, 'H') + row(2, 76, 0.4, 'C') + row(3, 66, 0.4, 'O') + row(-1, 0, 0, ''))
put('element_table', 'valid_crlf.txt', (hdr + row(1, 77, 0.4, 'C') + row(2, 132, 0.4, 'Fe') + row(-1, 0, 0, '')).replace('\n', '\r\n'))
put('element_table', 'program_table.txt', open(os.path.join(resources, 'atompar2.txt'), 'rb').read())
put('element_table', 'terminator_first.txt', hdr + row(-1, 0, 0, ''))
put('element_table', 'no_terminator.txt', hdr + row(1, 77, 0.4, 'C') + row(2, 66, 0.4, 'O'))
put('element_table', 'odd_lines.txt', hdr + '\n' + '   1   77      0      0    0.4   C\n' + '  -0   xx\n' + ' abc\n' + row(5, 999, 9.9, 'Zz', 1e30) + row(-1, 0, 0, ''))
put('element_table', 'over_capacity.txt', hdr + ''.join(row(n, 77, 0.4, 'C') for n in range(1, 206)) + row(-1, 0, 0, ''))
put('element_table', 'empty.txt', '')

head = open(os.path.join(resources, 'Vyr_POVray_head.def'), 'rb').read()
put('pov_header', 'program_header.def', head)
put('pov_header', 'small.def', '#include "colors.inc"\n#declare cylRadius = 0.02;\n//END OF FILE\nnot copied\n')
put('pov_header', 'crlf.def', 'a\r\nb\r\n//END OF FILE\r\nc\r\n')
put('pov_header', 'terminator_longer.def', 'x\n//END OF FILE and more\ny\n')
put('pov_header', 'terminator_short.def', '//END OF FIL\nkept\n')
put('pov_header', 'no_terminator_no_lf.def', 'line 1\nline 2')
put('pov_header', 'lone_cr.def', '\r\n\r\r\n//END OF FILE')
put('pov_header', 'empty.def', '')

def args(*a): return b'\0'.join(x.encode() for x in a)
cl = {
    'stereo_one_map': args('-s', 'map.fou'),
    'two_stereo_options': args('-s', '-v', 'a.fou'),
    'two_maps': args('a.fou', 'b.GRD'),
    'dashdash': args('--', '-s'),
    'blank_in_path': args('my map.fou'),
    'too_many_maps': args('a', 'b', 'c'),
    'unknown_option': args('-x', 'a.fou'),
    'info': args('--info', '--timing', '--levels', '1,2,3', '--levels2', '-1,0,1e3', '--height', '2', 'a.fou', 'b.grd'),
    'output': args('--output', 'x.png', '--size', '100x200', '--rotate', '0,90,-45', '--zoom', '2', '--ortho', '--', 'a.fou'),
    'pov': args('--pov=o.pov', '--pov-header', 'h.def', 'a.grd'),
    'peaks': args('--peaks', 'p.dat', '--peak', '1,2,3', '--peak=-1,0,0.5', 'a.fou'),
    'help': args('--help'),
    'version': args('--version'),
    'bad_size': args('--output', 'x.bmp', '--size', '5001x1', 'a.fou'),
    'bad_zoom': args('--pov', 'o.pov', '--zoom', 'nan', 'a.fou'),
    'bad_triple': args('--info', '--levels', '1,2', 'a.fou'),
    'two_modes': args('--info', '--output', 'x.bmp', 'a.fou'),
    'height_overflow': args('--info', '--height', '99999999999999999999', 'a.fou'),
    'empty_output': args('--output=', 'a.fou'),
    'empty': b'',
}
for k, v in cl.items(): put('command_line', k, v)

import struct
def ccp4(cell_n=(2, 2, 2), size=None, start=(0, 0, 0), axes=(1, 2, 3), mode=2, sg=1,
         values=None, cell=(8.0, 9.0, 10.0, 90.0, 90.0, 90.0)):
    size = size or cell_n
    n = size[0] * size[1] * size[2]
    h = struct.pack('<3i', *size) + struct.pack('<i', mode) + struct.pack('<3i', *start)
    h += struct.pack('<3i', *cell_n) + struct.pack('<6f', *cell) + struct.pack('<3i', *axes)
    h += struct.pack('<3f', 0, 1, 0.5) + struct.pack('<2i', sg, 0)
    h = h.ljust(208, b'\0') + b'MAP ' + b'DA\0\0' + struct.pack('<f', 0.3) + struct.pack('<i', 1)
    h += b'seed map'.ljust(80)
    h = h.ljust(1024, b'\0')
    fmt = {0: 'b', 1: 'h', 2: 'f', 6: 'H'}[mode]
    vals = values if values is not None else [i % 7 for i in range(n)]
    return h + struct.pack('<%d%s' % (n, fmt), *vals)
put('ccp4_reader', 'valid_2x2x2.map', ccp4())
put('ccp4_reader', 'valid_zxy_start.map', ccp4(cell_n=(2, 3, 4), size=(4, 2, 3), start=(1, 1, 2), axes=(3, 1, 2)))
put('ccp4_reader', 'valid_mode0.map', ccp4(mode=0))
put('ccp4_reader', 'valid_mode6.map', ccp4(mode=6))
put('ccp4_reader', 'valid_p21_half.map', ccp4(cell_n=(2, 4, 2), size=(2, 2, 2), sg=4))
put('ccp4_reader', 'broken_p1_half.map', ccp4(cell_n=(2, 4, 2), size=(2, 2, 2), sg=1))
put('ccp4_reader', 'broken_mode3.map', ccp4(mode=0)[:12] + struct.pack('<i', 3) + ccp4(mode=0)[16:])
put('ccp4_reader', 'broken_short_data.map', ccp4()[:-1])
put('ccp4_reader', 'broken_header_only.map', ccp4()[:600])
put('ccp4_reader', 'broken_no_signature.map', ccp4()[:208] + b'XXXX' + ccp4()[212:])
put('ccp4_reader', 'broken_huge_sizes.map', ccp4(cell_n=(100000, 100000, 100000), size=(2, 2, 2)))

def fcf(rows, ops=("x, y, z", "-x, -y, -z"), code='6', cell=(5.0, 6.0, 7.0, 90.0, 100.0, 90.0)):
    t = 'data_seed\n_shelx_refln_list_code %s\n' % code
    for tag, v in zip(('a', 'b', 'c', 'alpha', 'beta', 'gamma'), cell):
        key = 'length' if tag in 'abc' else 'angle'
        t += '_cell_%s_%s %s\n' % (key, tag, v)
    t += 'loop_\n_space_group_symop_operation_xyz\n' + ''.join("'%s'\n" % o for o in ops)
    t += ('loop_\n_refln_index_h\n_refln_index_k\n_refln_index_l\n_refln_F_squared_meas\n'
          '_refln_F_squared_sigma\n_refln_F_calc\n_refln_phase_calc\n')
    return t + ''.join('%d %d %d %s 0.5 %s %s\n' % r for r in rows)
rows = [(1, 0, 0, 16.0, 4.1, 0.0), (0, 1, 1, 9.0, 3.0, 180.0), (1, -1, 2, -1.5, 0.7, 0.0)]
res = ('TITL seed\nCELL 0.71 5 6 7 90 100 90\nSFAC C O\nFVAR 1.0 0.5\n'
       'C1 1 0.1 0.2 0.3 11.0 0.03\nO1 2 10.4 20.5 -0.1 11.0 0.04 =\n 0.05\nQ1 1 0.5 0.5 0.5 11 0.05\nHKLF 4\nEND\n')
put('fcf_reader', 'valid_centric.fcf', fcf(rows))
put('fcf_reader', 'valid_p21_with_res.fcf', fcf(rows, ops=("x, y, z", "-x, y+1/2, -z")) + '\0' + res)
put('fcf_reader', 'broken_list4.fcf', fcf(rows, code='4'))
put('fcf_reader', 'broken_no_ops.fcf', fcf(rows, ops=()))
put('fcf_reader', 'broken_bad_op.fcf', fcf(rows, ops=("x, q, z",)))
put('fcf_reader', 'broken_index_too_high.fcf', fcf([(90, 0, 0, 1.0, 1.0, 0.0)]))
put('fcf_reader', 'broken_res_sfac.fcf', fcf(rows) + '\0' + res.replace('O1 2', 'O1 3'))
put('fcf_reader', 'broken_not_cif.fcf', 'no cif here\n')
