-- The dated movements between the company and each party, which the receipts and payments status sums:
-- one row per side of a dispatch record, per money row and per opening amount, with the party's kind by
-- its registration ('화주' or '주선사' for a client by 거래처구분, '차량' or '기타차량' for a vehicle by
-- 차량구분, the client first; '' for a name registered nowhere). A row counts as
-- 매출액 - 수금액 - 매입액 + 지불액 in the party's balance.
-- - The sales side of a record is its 매출처's: the sales amount less the storage fee.
-- - The purchase side is its 매입처's, or its vehicle's when 매입처 is blank: the purchase amount less the
--   commission; a record whose purchase party is also its sales party counts on the sales side only.
-- - Each money row of 수불자료 counts once, by its own date: a receipt (구분 0) as 수금액, a payment as 지불액.
-- - A client's opening amount is its ledger row dated '1900-01-01' (차변 as 매출액, 대변 as 수금액).
CREATE VIEW IF NOT EXISTS 거래처수불기초 AS
SELECT m.업체명 AS 업체명,
       CASE WHEN c.거래처명 IS NOT NULL THEN (CASE WHEN coalesce(c.거래처구분, 0) = 1 THEN '주선사' ELSE '화주' END)
            WHEN v.차량번호 IS NOT NULL THEN (CASE WHEN v.차량구분 = 1 THEN '기타차량' ELSE '차량' END)
            ELSE '' END AS 업체구분,
       m.날짜 AS 날짜, m.매출액 AS 매출액, m.수금액 AS 수금액, m.매입액 AS 매입액, m.지불액 AS 지불액
FROM (
  SELECT a.매출처 AS 업체명, a.날짜 AS 날짜, coalesce(a.매출금액, 0) - coalesce(a.보관료, 0) AS 매출액,
         CAST(0 AS BIGINT) AS 수금액, CAST(0 AS BIGINT) AS 매입액, CAST(0 AS BIGINT) AS 지불액
    FROM 배차일보 a
   WHERE a.매출처 <> ''
  UNION ALL
  SELECT p.업체명, p.날짜, CAST(0 AS BIGINT), CAST(0 AS BIGINT), p.매입액, CAST(0 AS BIGINT)
    FROM (SELECT CASE WHEN trim(coalesce(a.매입처, '')) <> '' THEN a.매입처 ELSE a.차량번호 END AS 업체명,
                 a.매출처 AS 매출처, a.날짜 AS 날짜,
                 coalesce(a.매입금액, 0) - coalesce(a.수수료, 0) AS 매입액
            FROM 배차일보 a) p
   WHERE p.업체명 <> '' AND p.업체명 <> p.매출처
  UNION ALL
  SELECT s.거래처명, s.날짜, CAST(0 AS BIGINT),
         CASE WHEN s.구분 = 0 THEN s.금액 ELSE CAST(0 AS BIGINT) END,
         CAST(0 AS BIGINT), CASE WHEN s.구분 <> 0 THEN s.금액 ELSE CAST(0 AS BIGINT) END
    FROM 수불자료 s
   WHERE s.거래처명 <> ''
  UNION ALL
  SELECT l.거래처명, l.날짜, l.차변, l.대변, CAST(0 AS BIGINT), CAST(0 AS BIGINT)
    FROM 거래처원장 l
   WHERE l.날짜 = '1900-01-01'
) m
LEFT JOIN 거래처정보 c ON c.거래처명 = m.업체명
LEFT JOIN 차량정보 v ON v.차량번호 = m.업체명;
