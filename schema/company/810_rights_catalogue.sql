-- The rights keys the catalogue lacked: the order intake log (command 1004) and the older client ledger.
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm화물오더', 1, 4, '배차관리', '오더접수' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm화물오더');
INSERT INTO 메뉴구성신형 (메뉴아이디, 주메뉴번호, 부메뉴번호, 주메뉴명칭, 부메뉴명칭) SELECT 'frm매출매입상세', 3, 5, '거래관리', '매입매출현황상세' WHERE NOT EXISTS (SELECT 1 FROM 메뉴구성신형 WHERE 메뉴아이디 = 'frm매출매입상세');

-- The older catalogue, which the first-user popup reads, holds the same items.
INSERT INTO 메뉴구성 (메뉴아이디, 주메뉴번호, 부메뉴번호)
  SELECT DISTINCT n.메뉴아이디, n.주메뉴번호, n.부메뉴번호 FROM 메뉴구성신형 n
   WHERE n.메뉴아이디 <> '' AND NOT EXISTS (SELECT 1 FROM 메뉴구성 o WHERE o.메뉴아이디 = n.메뉴아이디);

-- The first account of a company holds every right, also on the two items added here.
INSERT INTO 메뉴권한설정 (아이디, 메뉴아이디, 조회, 저장, 삭제, 출력)
  SELECT DISTINCT l.아이디, n.메뉴아이디, 1, 1, 1, 1 FROM 로그인 l, 메뉴구성신형 n
   WHERE l.비고 = '초기등록 사용자' AND n.메뉴아이디 IN ('frm화물오더', 'frm매출매입상세')
     AND NOT EXISTS (SELECT 1 FROM 메뉴권한설정 r WHERE r.아이디 = l.아이디 AND r.메뉴아이디 = n.메뉴아이디);
