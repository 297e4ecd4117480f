! Writes one value with one layout per case, as gfortran formats it.
! Input lines: kind<TAB>layout<TAB>value (kind R real, I integer, A text); lines beginning with
! '#' are skipped. Output lines: kind<TAB>layout<TAB>value<TAB>[record], the record with every
! character gfortran writes, trailing blanks included.
program gfortran_oracle
  implicit none
  character(len=512) :: line, layout, val, out
  character(len=:), allocatable :: text
  integer :: ios, t1, t2, u, n
  character :: kind
  real(8) :: x
  integer(8) :: k
  open(newunit=u, status='scratch', access='stream', form='formatted')
  do
    read(*, '(A)', iostat=ios) line
    if (ios /= 0) exit
    if (len_trim(line) == 0 .or. line(1:1) == '#') cycle
    kind = line(1:1)
    t1 = index(line, char(9))
    t2 = t1 + index(line(t1+1:), char(9))
    layout = line(t1+1:t2-1)
    val = line(t2+1:)
    ! The record goes to a stream file, whose position tells its length.
    rewind(u)
    select case (kind)
    case ('R')
      read(val, *) x
      write(u, layout) x
    case ('I')
      read(val, *) k
      write(u, layout) k
    case ('A')
      text = trim(val)
      write(u, layout) text
    end select
    inquire(u, pos=n)
    n = n - 2
    rewind(u)
    out = ''
    read(u, '(A)') out
    write(*, '(7A)') kind, char(9), trim(layout), char(9), trim(val), char(9), '[' // out(1:n) // ']'
  end do
end program gfortran_oracle
