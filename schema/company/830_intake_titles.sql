-- The order intake log titles its item columns with the company's own titles: a company that has none
-- yet starts with the items' captions.
INSERT INTO 주선사타이틀 (T1,T2,T3,T4,T5,T6,T7,T8,T9,T10,T11,T12,T13,T14,T15,T16,T17,T18,T19,T20,T21,T22,T23,T24,T25)
SELECT '날짜', '거래처명', '매입업체', '매입차량', '상차지', '상차일시', '하차지',
       '하차일시', '차량톤수', '차종', '중량/길이', '품목', '차량번호', '차량연락처',
       '운송료', '매출금액', '매입금액', '선,착불금', '수수료', '비고(화물정보)', '차량대수',
       '입력자', '입력자전화', '처리자', '처리자전화'
 WHERE NOT EXISTS (SELECT 1 FROM 주선사타이틀);
